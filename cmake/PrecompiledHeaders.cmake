# Most units parse the same Qt and JSON headers, and parsing them costs more than compiling
# the unit's own code. They are compiled once per build instead: one precompiled header for
# the libraries and programs, one (with gtest) for the tests.
# Every other target reuses one of the two, which GCC accepts because its compile flags are
# the same and its definitions add to, never change, those of the target that made it.
#
# Only stable outside headers belong here: a change to any of them rebuilds everything.
# A unit must still include what it uses; configure with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build each file without them.

# Kept short on purpose: every unit pays for loading the whole header and for the templates
# it instantiates, so a header used by few units costs more here than it saves. QObject and
# QVariant bring most of QtCore with them; nlohmann-json is most of the parse of every unit
# that reads or writes records.
set(ORVANE_PRECOMPILED_HEADERS
    <functional> <memory> <optional>
    <QByteArray> <QList> <QObject> <QString> <QVariant>
    <nlohmann/json.hpp>)

set(ORVANE_TEST_PRECOMPILED_HEADERS ${ORVANE_PRECOMPILED_HEADERS} <gtest/gtest.h>)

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
