// The app keeps what each QML module registers at start-up. Nothing in the app refers to a
// module's type registration or to the loader of its compiled QML: the modules ask the linker
// to keep them (cmake/QmlModule.cmake). Lost registrations fail every import of the module;
// a lost loader fails nothing, the engine just compiles the module's files at every start.

#include <gtest/gtest.h>

#include <QByteArrayList>
#include <QProcess>
#include <QSet>

namespace {

// The names of the functions the app's program file defines.
QSet<QByteArray> definedFunctions(const QString& program)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("--defined-only"), program});
    if (!nm.waitForFinished(60'000) || nm.exitCode() != 0)
        return {};
    QSet<QByteArray> names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QByteArrayList fields = line.split(' ');
        if (fields.size() == 3 && (fields[1] == "T" || fields[1] == "t"))
            names.insert(fields[2]);
    }
    return names;
}

} // namespace

TEST(QmlModuleLink, TheAppKeepsEveryModulesRegistrationAndCompiledQml)
{
    const QByteArrayList kept = QByteArray(ORVANE_QML_KEPT_FUNCTIONS).split(' ');
    // Every module adds its registration, and its cache loader if it has QML files.
    ASSERT_GE(kept.size(), 2);
    const QSet<QByteArray> defined = definedFunctions(QStringLiteral(ORVANE_APP_BINARY));
    ASSERT_FALSE(defined.isEmpty()) << "nm could not read " ORVANE_APP_BINARY;
    for (const QByteArray& function : kept)
        EXPECT_TRUE(defined.contains(function)) << function.constData();
}
