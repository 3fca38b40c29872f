// A library opened in the background and its functions taken from it by name: a missing function or a
// missing library is an answer (null, logged), never a crash.

#include <gtest/gtest.h>

#include "engine/core/background_library.h"

namespace engine {
namespace {

TEST(BackgroundLibraryTest, FunctionsAreTakenByNameAndAMissingOneOrLibraryIsNull) {
    BackgroundLibrary maths("libm.so.6");
    ASSERT_NE(maths.Wait(), nullptr) << maths.Error();
    double (*cosine)(double) = nullptr;
    EXPECT_TRUE(maths.Take(cosine, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    void (*missing)() = +[] {};  // not null before: the miss must clear it
    EXPECT_FALSE(maths.Take(missing, "no_such_function_anywhere"));
    EXPECT_EQ(missing, nullptr);

    BackgroundLibrary absent("libno-such-library.so.0");
    EXPECT_EQ(absent.Wait(), nullptr);
    EXPECT_FALSE(absent.Error().empty());
    EXPECT_FALSE(absent.Take(cosine, "cos"));
    EXPECT_EQ(cosine, nullptr);
}

}  // namespace
}  // namespace engine
