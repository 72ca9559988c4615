#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  // A sanitizer report exits without flushing a buffered stdout.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
