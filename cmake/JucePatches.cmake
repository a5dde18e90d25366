# Framework fixes. Each copies one framework file (a path below the JUCE modules folder) into the
# build tree at configure time and applies a patch (a unified diff against the modules folder,
# "a/" and "b/" prefixes) to the copy, exactly or not at all. The system's JUCE is never changed.
# A framework version the patch no longer fits stops the configure step, so the patch is looked
# at again rather than silently dropped.

# Copies <file> below <root> and applies <patch> to the copy.
function(_vorlen_patched_juce_copy root file patch)
    find_program(VORLEN_PATCH_PROGRAM patch REQUIRED)
    set(original "${JUCE_MODULES_DIR}/${file}")
    set(copy "${root}/${file}")

    get_filename_component(folder "${copy}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${original}" "${copy}")
    execute_process(
        COMMAND "${VORLEN_PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch -p1 -d "${root}" -i "${patch}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${patch} does not apply to ${original}:\n${output}")
    endif()

    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch}" "${original}")
endfunction()

# vorlen_use_patched_juce_header(<target> <header> <patch>)
# Compiles <target> against the patched copy of one framework header: the copy's folder comes
# first on the target's include path.
function(vorlen_use_patched_juce_header target header patch)
    set(root "${CMAKE_BINARY_DIR}/juce-patched/${target}")
    _vorlen_patched_juce_copy("${root}" "${header}" "${patch}")
    target_include_directories(${target} BEFORE PRIVATE "${root}")
endfunction()

# vorlen_use_patched_juce_source(<target> <unit> <source> <patch>)
# For a framework source <source> that reaches <target> only through the framework's unit
# <unit> (a .cpp the framework adds to the target, which includes <source> by a relative path):
# <target> compiles an unchanged copy of <unit> beside the patched copy of <source> instead of
# the original unit.
function(vorlen_use_patched_juce_source target unit source patch)
    set(root "${CMAKE_BINARY_DIR}/juce-patched/${target}")
    _vorlen_patched_juce_copy("${root}" "${source}" "${patch}")

    set(unitCopy "${root}/${unit}")
    file(COPY_FILE "${JUCE_MODULES_DIR}/${unit}" "${unitCopy}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${JUCE_MODULES_DIR}/${unit}")

    set_source_files_properties("${JUCE_MODULES_DIR}/${unit}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE "${unitCopy}")
endfunction()
