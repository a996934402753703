# Most units parse the same Qt, QCoro and JSON headers, and parsing them costs more than
# compiling the unit's own code. They are compiled once per build instead: one precompiled
# header for the libraries and programs, one (with the test frameworks) for the tests.
# Every other target reuses one of the two, which GCC accepts because its compile flags are
# the same and its definitions add to, never change, those of the target that made it.
#
# Only stable outside headers belong here: a change to any of them rebuilds everything.
# A unit must still include what it uses; configure with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build each file without them.

set(ORVANE_PRECOMPILED_HEADERS
    <algorithm> <atomic> <chrono> <functional> <map> <memory> <mutex> <optional> <string>
    <string_view> <utility> <variant> <vector>
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QHash> <QList> <QMap>
    <QMetaObject> <QMutex> <QObject> <QPointer> <QString> <QStringList> <QThread> <QTimer>
    <QUrl> <QUuid> <QVariant> <QVariantMap>
    <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>
    <QCoro/QCoroTask> <QCoro/QCoroNetworkReply>
    <nlohmann/json.hpp>)

set(ORVANE_TEST_PRECOMPILED_HEADERS
    ${ORVANE_PRECOMPILED_HEADERS}
    <gtest/gtest.h>
    <QFileInfo> <QJsonDocument> <QJsonObject> <QProcess> <QRegularExpression> <QSignalSpy>
    <QTemporaryDir>)

# The target that makes the libraries' precompiled header; it must be the library every
# other one links, so that their definitions include its own.
set(ORVANE_PRECOMPILED_HEADERS_OWNER orvane_core)

function(orvane_precompile_headers target)
    if(target STREQUAL ORVANE_PRECOMPILED_HEADERS_OWNER)
        target_precompile_headers(${target} PRIVATE ${ORVANE_PRECOMPILED_HEADERS})
    else()
        target_precompile_headers(${target} REUSE_FROM ${ORVANE_PRECOMPILED_HEADERS_OWNER})
    endif()
endfunction()
