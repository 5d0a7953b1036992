/*
 * Checks that an exception thrown during a book conversion comes back as one refusal carrying the
 * reason, while the LDV file already in the folder keeps its bytes. Each case runs a job on a
 * two-paragraph book in a fresh folder, with a status callback that throws the case's fault.
 */
#include "conversion/guarded_book_job.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

// What the job throws on its own thread becomes a refusal that says so, and
// the earlier files stay.
TEST(GuardedBookJob, WhatTheJobThrowsIsToldNotFatal) {
  struct Case {
    std::function<void()> fault;
    std::string said;
  };
  for (const Case& c : {Case{[] { throw std::bad_alloc(); }, "not enough memory"},
                        Case{[] { throw std::runtime_error("the disk is on fire"); }, "the disk is on fire"}}) {
    TestFolder folder;
    ASSERT_TRUE(WriteFileAtomically(folder.path + "book.txt", "1\nTurn to 2.\n2\nThe end.\n"));
    ASSERT_TRUE(WriteFileAtomically(folder.path + "DF01.LDV", "earlier"));
    BookJob job;
    job.book.rawPath = folder.path + "book.txt";
    job.book.languageFile = std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini";
    ConversionSink sink;
    // Throwing only at Saving lets the earlier stages run first, so the fault comes late, with the
    // earlier file already in place.
    sink.status = [&](ConversionStage stage, const std::string&) {
      if (stage == ConversionStage::Saving) c.fault();
    };
    BookJobResults r = RunGuardedBookJob(job, sink, {});
    ASSERT_EQ(r.refusals.size(), 1u);
    EXPECT_NE(r.refusals[0].find(c.said), std::string::npos) << r.refusals[0];
    std::string ldv;
    ASSERT_TRUE(ReadWholeFile(folder.path + "DF01.LDV", ldv));
    EXPECT_EQ(ldv, "earlier");
  }
}

}  // namespace
}  // namespace tw
