# AUTOMOC reruns only when a file it scanned before changes, so it misses a header that a
# glob picked up after the first build. Giving it one generated header that lists every
# source makes a new file change something it scanned, and the new Q_OBJECT gets its moc.
function(orvane_rerun_automoc_on_new_files target sources)
    string(JOIN "\n// " listing ${sources})
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sourcelist.h)
    file(CONFIGURE OUTPUT ${list_file} CONTENT "// ${listing}\n")
    target_sources(${target} PRIVATE ${list_file})
endfunction()

# One static library per folder under src/. Sources are picked up by glob so that
# adding a file needs no edit here; CONFIGURE_DEPENDS re-globs on every build.
function(orvane_library name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    orvane_rerun_automoc_on_new_files(${name} "${sources}")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
endfunction()
