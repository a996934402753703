/*
 * Checks that the revision compiled into the program is forty hexadecimal digits, with any letters
 * in lower case.
 */
#include "orvane/BuildInfo.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

TEST(BuildInfo, RevisionIsFortyLowerCaseHexDigits)
{
    const QString revision = QString::fromLatin1(orvane::buildinfo::revision);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{40}$").match(revision).hasMatch()) << revision.toStdString();
}
