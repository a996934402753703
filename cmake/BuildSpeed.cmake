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
    # Sixteen files to a batch: the libraries' compile took 545 CPU-s instead of 667 at eight
    # (built side by side, one job each). A batch is what a change to one of its files
    # recompiles, so a library whose files are heavy on their own keeps smaller batches
    # (orvane_server).
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
    # GCC takes every file of a batch after the first for a header, and warns about each
    # coroutine frame or member of a file-local type as if a header had declared it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-subobject-linkage)
    endif()
endif()

# Test code is compiled on every change and runs for seconds, so optimising it costs more than it
# saves: half of a test unit's time at -O1 went on optimising and generating code, and -O0
# without line tables takes about a seventh off each unit against -O1 (a gtest failure names its
# file and line without them). Only the test programs' own units get this; the libraries they
# link keep the build's flags, so the tests exercise the code that ships. Sanitizer builds keep
# the line tables: their reports point into test code too.
function(orvane_test_code target)
    set(release_like $<CONFIG:RelWithDebInfo,Release,MinSizeRel>)
    target_compile_options(${target} PRIVATE $<${release_like}:-O0>)
    if(NOT ORVANE_SANITIZE AND NOT ORVANE_TSAN AND NOT ORVANE_FUZZ)
        target_compile_options(${target} PRIVATE $<${release_like}:-g0>)
    endif()
    # Sources added after this call (target_sources) count too: the batches are sized once the
    # directory is read. A deferred call reads its arguments when it runs, so the name goes in
    # as text.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL orvane_test_batches [[${target}]])")
endfunction()

# A test unit spends most of its front-end time on the headers every test file includes (gtest,
# Qt, QCoro), so each extra unit of a program parses them again. A program of up to twenty files
# is one unit; a larger one is split into equal units, not full ones and a small remainder (33
# files made units of 16, 16 and 1). Larger units would leave a single unit of a minute or more
# last on a two-core build.
function(orvane_test_batches target)
    get_target_property(sources ${target} SOURCES)
    set(count 0)
    foreach(source IN LISTS sources)
        get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
        if(source MATCHES "\\.(cpp|cxx|cc)$" AND NOT alone)
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    if(count EQUAL 0)
        return()
    endif()
    math(EXPR batches "(${count} + 19) / 20")
    math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
endfunction()
