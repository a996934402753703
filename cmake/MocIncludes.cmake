# moc reads every header that a header with Q_OBJECT includes, to know the macros it might
# define, down to the last standard, QCoro and nlohmann-json header: AUTOMOC gives it the
# target's include folders and the compiler's own. Only Qt's macros (Q_OBJECT, QML_ELEMENT,
# Q_PROPERTY and their kin) and the project's headers change what moc writes, so every AUTOMOC
# target runs moc through a wrapper that drops the other folders; an include moc cannot find is
# skipped. Same output, about a fifth of moc's time on a header that reaches the REST layer.
# Call orvane_moc_project_includes_only() once, after every target has been defined.

get_target_property(_orvane_qt_core_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
foreach(dir IN LISTS _orvane_qt_core_includes)
    if(dir MATCHES "^(.*)/QtCore$")
        set(ORVANE_QT_HEADERS ${CMAKE_MATCH_1})
    endif()
endforeach()
get_target_property(ORVANE_MOC Qt6::moc LOCATION)

function(_orvane_moc_wrapper_on_targets dir wrapper)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        _orvane_moc_wrapper_on_targets(${subdir} ${wrapper})
    endforeach()
endfunction()

function(orvane_moc_project_includes_only)
    if(NOT ORVANE_QT_HEADERS OR NOT ORVANE_MOC)
        message(WARNING "Qt's include folder or moc not found; moc searches every folder")
        return()
    endif()
    set(wrapper ${PROJECT_BINARY_DIR}/moc-project-includes)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-project-includes.in ${wrapper} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    _orvane_moc_wrapper_on_targets(${PROJECT_SOURCE_DIR} ${wrapper})
endfunction()
