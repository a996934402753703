# Most units parse the same Qt and JSON headers, and parsing them costs more than compiling
# the unit's own code. They are compiled once per build instead, by orvane_core, and every
# other library, program and test program reuses that header. GCC accepts it because their
# compile flags are the same and their definitions add to, never change, those of
# orvane_core. (The test programs cannot share one of their own: each defines
# QT_TESTCASE_BUILDDIR as its own folder, and a changed definition makes GCC skip the header.)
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

# The target that makes the libraries' precompiled header; it must be the library every
# other one links, so that their definitions include its own.
set(ORVANE_PRECOMPILED_HEADERS_OWNER orvane_core)

# libmpv's and libvlc's compile flags define _REENTRANT, which the system headers test, so
# GCC would skip the header for the engine and the programs that link it; they go without.
set(ORVANE_WITHOUT_PRECOMPILED_HEADERS orvane_engine engine_tests render_tests render_opengl_tests)

function(orvane_precompile_headers target)
    if(target IN_LIST ORVANE_WITHOUT_PRECOMPILED_HEADERS)
        return()
    endif()
    if(target STREQUAL ORVANE_PRECOMPILED_HEADERS_OWNER)
        target_precompile_headers(${target} PRIVATE ${ORVANE_PRECOMPILED_HEADERS})
    else()
        target_precompile_headers(${target} REUSE_FROM ${ORVANE_PRECOMPILED_HEADERS_OWNER})
    endif()
endfunction()
