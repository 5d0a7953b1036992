//!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!
// THIS IS THE PART TO CHANGE WHEN YOU BUILD THE APP WITH A DIFFERENT GAMEBOOK:
#define NPAR 2 // Number of paragraphs in this Gamebook
#define LDV "KA01.LDV"
#define CANCEL "Annuler"
PROGMEM const char DF_title1[]="Livre-jeu 01";
PROGMEM const char DF_title2[]="Le Livre d'or";
PROGMEM const char DF_eqp_ini[]="Épée, armure, sac";
PROGMEM const char keyboard[]="ABCDEFGHIJKLMNOPQRSTUVWXYZ"; // Used by letterPicker.ino
// Adventure sheet constants
PROGMEM const char DF_adv[]="FEUILLE D'AVENTURE";
PROGMEM const char DF_ski[]="HABILETE";
PROGMEM const char DF_sta[]="ENDURANCE";
PROGMEM const char DF_luc[]="CHANCE";
PROGMEM const char DF_gold1[]="OR";
PROGMEM const char DF_gold2[]=" pièces d'or";
PROGMEM const char DF_prov[]="REPAS";
PROGMEM const char DF_meal[]="Prendre un repas";
PROGMEM const char DF_pot255[]="Aucune potion ";
PROGMEM const char DF_potion[]="Potion de ";
PROGMEM const char DF_pot0[]="Dextérité";
PROGMEM const char DF_pot1[]="Vigueur";
PROGMEM const char DF_pot2[]="Fortune";
PROGMEM const char DF_po_ski[]="Habileté restaurée";
PROGMEM const char DF_po_sta[]="Endurance restaurée";
PROGMEM const char DF_po_luc[]="Chance restaurée +1";
PROGMEM const char DF_axn[]="Actions";
PROGMEM const char DF_save[]="Sauvegarder";
PROGMEM const char DF_savok[]="Partie sauvée";
PROGMEM const char DF_back[]="Retour";
PROGMEM const char DF_roll1[]="Lancer les dés";
PROGMEM const char DF_roll2[]="Relancer";
PROGMEM const char DF_goto[]="Rendez-vous au";
PROGMEM const char DF_about[]="À propos";
PROGMEM const char DF_eqp[]="ÉQUIPEMENT";
PROGMEM const char DF_add[]="Ajouter un objet";
// Game constants
PROGMEM const char DF_tyl[]="Tentez votre Chance";
PROGMEM const char DF_lucky[]="Vous êtes chanceux !";
PROGMEM const char DF_unlucky[]="Pas de chance...";
PROGMEM const char DF_fight[]="Combattre";
PROGMEM const char DF_flee[]="Fuir";
PROGMEM const char DF_you[]="Vous";
PROGMEM const char DF_fski[]="HABILETE";
PROGMEM const char DF_fsta[]="ENDURANCE";
PROGMEM const char DF_dead[]="Votre aventure\ns'achève ici : vous\nêtes mort.\nRecommencer ?";
// Menus
PROGMEM const char DF_m1s1[]="Nouvelle partie";
PROGMEM const char DF_m1s2[]="Reprendre";
PROGMEM const char DF_m2s1[]="Commencer la lecture";
PROGMEM const char DF_m3s1[]="Feuille d'aventure";
PROGMEM const char DF_m3s2[]="Retour au livre";
PROGMEM const char DF_m4s1[]="Menu principal";
PROGMEM const char DF_m5s1[]="Sauver";
PROGMEM const char DF_m5s2[]="Charger";
PROGMEM const char DF_m5s3[]="Quitter";
// About
PROGMEM const char DF_engine[]="Lecteur de livres";
PROGMEM const char DF_pcsoft[]="Créé avec Talewright";
#ifdef debug // declare dummy gamebook
PROGMEM const char dummy[]=
"Une petite aventure\nd'essai.\n1\nLa route se divise.\nRendez-vous au 2\n2\nUne porte fermée.\nRendez-vous au 3\n3\nVous voici dehors.\nFin.\n";
#endif
// END OF THE PART TO CHANGE WHEN YOU BUILD THE APP WITH A DIFFERENT GAMEBOOK
//!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!
