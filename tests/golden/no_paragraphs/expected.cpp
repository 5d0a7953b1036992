//!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!
// THIS IS THE PART TO CHANGE WHEN YOU BUILD THE APP WITH A DIFFERENT GAMEBOOK:
#define NPAR 0 // Number of paragraphs in this Gamebook
#define LDV "NP01.LDV"
#define CANCEL "Cancel"
PROGMEM const char DF_title1[]="Gamebook 01";
PROGMEM const char DF_title2[]="A Test of Golden Files";
PROGMEM const char DF_eqp_ini[]="Sword, armour, pack";
PROGMEM const char keyboard[]="ABCDEFGHIJKLMNOPQRSTUVWXYZ"; // Used by letterPicker.ino
// Adventure sheet constants
PROGMEM const char DF_adv[]="ADVENTURE SHEET";
PROGMEM const char DF_ski[]="SKILL";
PROGMEM const char DF_sta[]="STAMINA";
PROGMEM const char DF_luc[]="LUCK";
PROGMEM const char DF_gold1[]="GOLD";
PROGMEM const char DF_gold2[]=" gold pieces";
PROGMEM const char DF_prov[]="PROVISIONS";
PROGMEM const char DF_meal[]="Eat a meal";
PROGMEM const char DF_pot255[]="No potion ";
PROGMEM const char DF_potion[]="Potion of ";
PROGMEM const char DF_pot0[]="Skill";
PROGMEM const char DF_pot1[]="Strength";
PROGMEM const char DF_pot2[]="Fortune";
PROGMEM const char DF_po_ski[]="SKILL restored";
PROGMEM const char DF_po_sta[]="STAMINA restored";
PROGMEM const char DF_po_luc[]="LUCK restored, +1";
PROGMEM const char DF_axn[]="Actions";
PROGMEM const char DF_save[]="Save game";
PROGMEM const char DF_savok[]="Game saved";
PROGMEM const char DF_back[]="Back";
PROGMEM const char DF_roll1[]="Roll the dice";
PROGMEM const char DF_roll2[]="Roll again";
PROGMEM const char DF_goto[]="Turn to";
PROGMEM const char DF_about[]="About";
PROGMEM const char DF_eqp[]="EQUIPMENT";
PROGMEM const char DF_add[]="Add an item";
// Game constants
PROGMEM const char DF_tyl[]="Test your Luck";
PROGMEM const char DF_lucky[]="You are lucky!";
PROGMEM const char DF_unlucky[]="You are unlucky...";
PROGMEM const char DF_fight[]="Fight";
PROGMEM const char DF_flee[]="Escape";
PROGMEM const char DF_you[]="You";
PROGMEM const char DF_fski[]="SKILL";
PROGMEM const char DF_fsta[]="STAMINA";
PROGMEM const char DF_dead[]="Your adventure ends\nhere: you have died.\nStart again?";
// Menus
PROGMEM const char DF_m1s1[]="New adventure";
PROGMEM const char DF_m1s2[]="Continue";
PROGMEM const char DF_m2s1[]="Start reading";
PROGMEM const char DF_m3s1[]="Adventure sheet";
PROGMEM const char DF_m3s2[]="Back to the book";
PROGMEM const char DF_m4s1[]="Main menu";
PROGMEM const char DF_m5s1[]="Save";
PROGMEM const char DF_m5s2[]="Load";
PROGMEM const char DF_m5s3[]="Quit";
// About
PROGMEM const char DF_engine[]="Handheld book reader";
PROGMEM const char DF_pcsoft[]="Made with Talewright";
#ifdef debug // declare dummy gamebook
PROGMEM const char dummy[]=
"A tiny test\nadventure.\n1\nA road forks ahead.\nTurn to 2\n2\nA door, locked.\nTurn to 3\n3\nYou found the way\nout.\nThe end.\n";
#endif
// END OF THE PART TO CHANGE WHEN YOU BUILD THE APP WITH A DIFFERENT GAMEBOOK
//!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!
