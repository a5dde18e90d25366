# vorlen_use_patched_juce_header(<target> <header> <patch>)
# Compiles <target> against a patched copy of one framework header. At configure time the
# header (a path below the JUCE modules folder) is copied into the build tree and the patch (a
# unified diff against the modules folder, "a/" and "b/" prefixes) applied to the copy, exactly
# or not at all; that folder then comes first on the target's include path. The system's JUCE
# is never changed. A framework version the patch no longer fits stops the configure step, so
# the patch is looked at again rather than silently dropped.
function(vorlen_use_patched_juce_header target header patch)
    find_program(VORLEN_PATCH_PROGRAM patch REQUIRED)
    set(root "${CMAKE_BINARY_DIR}/juce-patched/${target}")
    set(original "${JUCE_MODULES_DIR}/${header}")
    set(copy "${root}/${header}")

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
    target_include_directories(${target} BEFORE PRIVATE "${root}")
endfunction()
