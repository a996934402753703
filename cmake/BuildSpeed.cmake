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
    # At most thirty-two files to a batch, in even batches (orvane_size_batches below). A batch
    # is what a change to one of its files recompiles, so a library whose files are heavy on
    # their own keeps smaller batches (orvane_server sets its own size).
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)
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
    # Test files are mostly the headers every test includes: a program of up to forty files is
    # one unit (see orvane_size_batches).
    set_property(TARGET ${target} PROPERTY ORVANE_LARGEST_BATCH 40)
endfunction()

# Each unit of a target parses the same Qt, QCoro, nlohmann-json and gtest headers again, so a
# target is split into as few batches as its largest batch allows, and those of even size: with
# a fixed size, 49 files made units of 16, 16, 16 and 1, the last one all headers. Test programs
# take up to forty files to a unit (orvane_test_code), everything else up to
# CMAKE_UNITY_BUILD_BATCH_SIZE; a target that set a size of its own keeps it. Run once every
# folder has been read, so that sources added late (target_sources, Qt's generated files)
# count too.
function(orvane_size_batches)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_directory_property(below DIRECTORY ${folder} SUBDIRECTORIES)
        list(APPEND folders ${below})
        get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            orvane_size_target_batches(${target})
        endforeach()
    endwhile()
endfunction()

function(orvane_size_target_batches target)
    get_target_property(type ${target} TYPE)
    get_target_property(unity ${target} UNITY_BUILD)
    if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY" OR NOT unity)
        return()
    endif()
    get_target_property(largest ${target} ORVANE_LARGEST_BATCH)
    if(NOT largest)
        get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
        if(NOT size EQUAL CMAKE_UNITY_BUILD_BATCH_SIZE)
            return()
        endif()
        set(largest ${CMAKE_UNITY_BUILD_BATCH_SIZE})
    endif()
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
    math(EXPR batches "(${count} + ${largest} - 1) / ${largest}")
    math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
endfunction()

if(ORVANE_UNITY)
    cmake_language(DEFER CALL orvane_size_batches)
endif()
