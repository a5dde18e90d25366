# Framework fixes. Each copies one framework file (a path below the JUCE modules folder) into the
# build tree at configure time and applies a patch (a unified diff against the modules folder,
# "a/" and "b/" prefixes) to the copy, exactly or not at all. The system's JUCE is never changed.
# A framework version the patch no longer fits stops the configure step, so the patch is looked
# at again rather than silently dropped.

# Copies <file> below <root> and applies <patches> (a list, in its order) to the copy.
function(_vorlen_patched_juce_copy root file patches)
    find_program(VORLEN_PATCH_PROGRAM patch REQUIRED)
    set(original "${JUCE_MODULES_DIR}/${file}")
    set(copy "${root}/${file}")

    get_filename_component(folder "${copy}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${original}" "${copy}")
    foreach(patch IN LISTS patches)
        execute_process(
            COMMAND "${VORLEN_PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch -p1 -d "${root}" -i "${patch}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${patch} does not apply to ${original}:\n${output}")
        endif()
    endforeach()

    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches} "${original}")
endfunction()

# vorlen_use_patched_juce_header(<target> <header> <patch>)
# Compiles <target> against the patched copy of one framework header: the copy's folder comes
# first on the target's include path.
function(vorlen_use_patched_juce_header target header patch)
    set(root "${CMAKE_BINARY_DIR}/juce-patched/${target}")
    _vorlen_patched_juce_copy("${root}" "${header}" "${patch}")
    target_include_directories(${target} BEFORE PRIVATE "${root}")
endfunction()

# Links each entry of the framework's folders on the way from the modules folder to <file> into
# the copy below <root>, but for what the copy already holds, so that the copies find the other
# files of their module by relative paths as the originals do.
function(_vorlen_link_juce_neighbours root file)
    get_filename_component(folder "${file}" DIRECTORY)
    while(folder)
        file(GLOB entries RELATIVE "${JUCE_MODULES_DIR}/${folder}" "${JUCE_MODULES_DIR}/${folder}/*")
        foreach(entry IN LISTS entries)
            if(NOT EXISTS "${root}/${folder}/${entry}")
                file(CREATE_LINK "${JUCE_MODULES_DIR}/${folder}/${entry}" "${root}/${folder}/${entry}" SYMBOLIC)
            endif()
        endforeach()
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endfunction()

# vorlen_use_patched_juce_source(<target> <unit> <source> <patches>)
# For a framework source <source> that reaches <target> only through the framework's unit
# <unit> (a .cpp the framework adds to the target, which includes <source> by a relative path,
# directly or through a header of its module): <target> compiles an unchanged copy of <unit>
# beside the patched copy of <source> and links to the rest of the module instead of the
# original unit.
function(vorlen_use_patched_juce_source target unit source patches)
    set(root "${CMAKE_BINARY_DIR}/juce-patched/${target}")
    _vorlen_patched_juce_copy("${root}" "${source}" "${patches}")

    set(unitCopy "${root}/${unit}")
    file(COPY_FILE "${JUCE_MODULES_DIR}/${unit}" "${unitCopy}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${JUCE_MODULES_DIR}/${unit}")
    _vorlen_link_juce_neighbours("${root}" "${source}")
    _vorlen_link_juce_neighbours("${root}" "${unit}")

    # The copy is compiled with the original's options (set in the calling folder).
    foreach(property COMPILE_OPTIONS SKIP_PRECOMPILE_HEADERS)
        get_source_file_property(value "${JUCE_MODULES_DIR}/${unit}" ${property})
        if(NOT value STREQUAL "NOTFOUND")
            set_source_files_properties("${unitCopy}" PROPERTIES ${property} "${value}")
        endif()
    endforeach()
    set_source_files_properties("${JUCE_MODULES_DIR}/${unit}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE "${unitCopy}")
endfunction()
