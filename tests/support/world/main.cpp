// The main of every test program: GoogleTest's, with the world reset around each test.
#include <gtest/gtest.h>

#include "support/world_parts.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new rw::test::WorldListener);
    return RUN_ALL_TESTS();
}
