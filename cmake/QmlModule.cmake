# The QML modules are static libraries linked into the programs that use them.
#
# Qt would give each module a plugin: a plugin class with its own moc run, and an initialiser
# unit that imports it into every program linking the plugin. In a static build the plugin does
# one job, keeping the module's type registration in the program (a static object the engine
# calls when QML first imports the URI). That cost about ten CPU-seconds of build per module,
# whatever its size. Here a module has no plugin: its library asks the linker to keep the unit
# that registers its types, so a program that links the library can import the module, and
# the programs import nothing by hand.
#
# Likewise the loader that hands the engine the module's compiled QML is not a target of its
# own (one unit that parsed Qt's private QML headers on its own): it is compiled in the
# library's batches beside the compiled QML files, and kept in the programs the same way.

# Makes every program linking `target` keep the archive member that defines
# `void function_name()` (a plain C++ function of Qt's generated code), so that the static
# initialisers beside it run.
function(orvane_keep_linked target function_name)
    string(LENGTH ${function_name} length)
    set(symbol _Z${length}${function_name}v)
    target_link_options(${target} INTERFACE "LINKER:--undefined=${symbol}")
    # The app's test checks that the program has them all.
    set_property(GLOBAL APPEND PROPERTY ORVANE_QML_KEPT_FUNCTIONS ${symbol})
endfunction()

# A QML module `URI` (Orvane.Shell) backed by the static library `target`, its files under
# qrc:/qt/qml/<URI as a path>. Other arguments (QML_FILES, SOURCES, RESOURCES, IMPORTS) go to
# qt_add_qml_module unchanged.
function(orvane_qml_module target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "URI" "")
    string(REPLACE "." "/" module_path ${ARG_URI})
    qt_add_qml_module(${target}
        URI ${ARG_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${module_path}
        NO_PLUGIN
        ${ARG_UNPARSED_ARGUMENTS})
    string(REGEX REPLACE "[^A-Za-z0-9]" "_" registration_uri ${ARG_URI})
    orvane_keep_linked(${target} qml_register_types_${registration_uri})
    orvane_qml_cache_loader_in_batches(${target})
    # Qt's helper libraries of the module (its resources, the cache loader's leftover) have
    # nothing for moc or uic, but the project-wide AUTOMOC and AUTOUIC would give each an
    # autogen step (and a moc unit) of its own. QML files added later in the folder bring more
    # of them, so they are turned off once the folder is done.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL orvane_qml_helpers_without_moc [[${target}]])")
endfunction()

function(orvane_qml_cache_loader_in_batches target)
    set(holder ${target}_qmlcache)
    if(NOT TARGET ${holder})
        return() # a module of C++ types only has no compiled QML
    endif()
    get_target_property(loader ${holder} SOURCES)
    list(LENGTH loader count)
    if(NOT count EQUAL 1 OR NOT loader MATCHES "/${target}_qmlcache_loader\\.cpp$")
        message(FATAL_ERROR "${holder}: not the cache loader target this build expects (${loader})")
    endif()
    # Qt links the holder's objects into every program; with no source to compile it has none.
    # A target needs a source, so it keeps the loader's list of files, which compiles to nothing.
    get_filename_component(loader_dir ${loader} DIRECTORY)
    set_property(TARGET ${holder} PROPERTY SOURCES ${loader_dir}/${target}_qml_loader_file_list.rsp)
    set_property(TARGET ${holder} PROPERTY LINKER_LANGUAGE CXX)
    target_sources(${target} PRIVATE ${loader})
    set_source_files_properties(${loader} PROPERTIES SKIP_AUTOGEN ON)
    orvane_keep_linked(${target} qInitResources_qmlcache_${target})
endfunction()

function(orvane_qml_helpers_without_moc target)
    get_directory_property(targets BUILDSYSTEM_TARGETS)
    foreach(helper IN LISTS targets)
        if(helper MATCHES "^${target}_(resources_[0-9]+|qmlcache)$")
            set_target_properties(${helper} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
        endif()
    endforeach()
endfunction()
