// shiftsum run in-process, where even an argument count of 0 can be given to it.
#include "shiftsum/main.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// With no argument vector at all, not even its name, it prints the usage that the cases show
// for no arguments.
TEST(Main, NoArgumentsAtAllPrintUsage)
{
  const char* const no_name[] = {nullptr};
  const char* const name_only[] = {"shiftsum", nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(run_shiftsum(1, name_only), 0);
  std::string usage = testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  EXPECT_EQ(run_shiftsum(0, no_name), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), usage);
  EXPECT_EQ(usage.rfind("\nUsage:\n", 0), 0U) << usage;
}

}  // namespace
