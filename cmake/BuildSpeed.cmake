# Debug info and linking are most of what a build costs after the headers.

# Optimised builds keep line tables, enough for backtraces and sanitizer reports, but not
# the full description of every type and variable: that is about a quarter of the compile time
# and four times the object size. A Debug build has it all.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# The test programs and the app link large static libraries, so an incremental rebuild is
# mostly linking; mold links the same objects several times faster than the default linker.
# Without it the default linker is used.
find_program(ORVANE_MOLD mold)
if(ORVANE_MOLD)
    add_link_options(-fuse-ld=mold)
    # mold 1.10 can start the range made read-only after relocation at a thread-local section
    # that lies on an unmapped page; the loader then refuses the program ("cannot apply
    # additional memory protection after relocation"), depending only on where sizes fall.
    # Segments that start on a page of their own avoid it.
    add_link_options(-Wl,-z,separate-loadable-segments)
endif()

# Most of a unit's time goes on parsing the same Qt, QCoro, nlohmann-json and gtest headers
# and instantiating the same templates; compiling a target's sources in batches does that
# once per batch instead of once per file. Every target created after this point gets it,
# so a new file or folder needs nothing of its own. ORVANE_UNITY=OFF compiles every file on
# its own: the check that each one includes what it uses, which batches can hide.
option(ORVANE_UNITY "Compile each target's sources in batches (unity build)" ON)
if(ORVANE_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
    # GCC takes every file of a batch after the first for a header, and warns about each
    # coroutine frame or member of a file-local type as if a header had declared it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-subobject-linkage)
    endif()
endif()

# Test code is compiled on every change and runs for seconds, so optimising it fully costs more
# than it saves: -O1 and no line tables take about a third off each test unit against -O2 -g1
# (a gtest failure names its file and line without them). Only the test programs' own units get
# this; the libraries they link keep the build's flags, so the tests exercise the code that
# ships. Sanitizer builds keep the line tables: their reports point into test code too.
function(orvane_test_code target)
    set(release_like $<CONFIG:RelWithDebInfo,Release,MinSizeRel>)
    target_compile_options(${target} PRIVATE $<${release_like}:-O1>)
    if(NOT ORVANE_SANITIZE AND NOT ORVANE_TSAN AND NOT ORVANE_FUZZ)
        target_compile_options(${target} PRIVATE $<${release_like}:-g0>)
    endif()
    # A test unit spends most of its time on the headers every test file includes (gtest, Qt,
    # QCoro), so test programs take twice the libraries' batch: most become one or two units.
    # Larger batches would leave a single unit of a minute or more last on a two-core build.
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
endfunction()
