/*
 * Checks that SharedLibrary reports a failed open with the file's name and a null function, and
 * that an opened library yields the functions it has and null for others.
 */
#include "core/platform/SharedLibrary.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(SharedLibrary, AFileThatCannotBeOpenedGivesNoFunctionsAndSaysWhy)
{
    const SharedLibrary library("liborvane-nonexistent.so.1");

    EXPECT_FALSE(library.isLoaded());
    EXPECT_TRUE(library.errorString().contains(QStringLiteral("liborvane-nonexistent.so.1")))
        << library.errorString().toStdString();
    EXPECT_EQ(library.function<double (*)(double)>("cos"), nullptr);
}

TEST(SharedLibrary, AnOpenedLibraryGivesItsFunctionsAndOnlyThose)
{
    const SharedLibrary library("libm.so.6");

    ASSERT_TRUE(library.isLoaded());
    EXPECT_TRUE(library.errorString().isEmpty());
    const auto cosine = library.function<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    // cos(0) is exactly 1, so plain equality holds and shows the pointer can be called.
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.function<double (*)(double)>("orvane_no_such_function"), nullptr);
}

} // namespace
} // namespace orvane
