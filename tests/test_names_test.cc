// Every test's name as ctest and make test show it, its parameter
// included, fits one line: a name of hundreds of characters hides the
// summary it stands in.
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TestNames, FitOneLineWithTheirParameters) {
  const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
  int seen = 0;
  for (int i = 0; i < tests.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *tests.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const ::testing::TestInfo& test = *suite.GetTestInfo(j);
      // As gtest_discover_tests names it for ctest.
      std::string name = std::string(suite.name()) + "." + test.name();
      if (test.value_param() != nullptr) name += std::string("  # GetParam() = ") + test.value_param();
      EXPECT_LT(name.size(), 120u) << name;
      ++seen;
    }
  }
  EXPECT_GT(seen, 300);  // the tests were found at all
}

}  // namespace
