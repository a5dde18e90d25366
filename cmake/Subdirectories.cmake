# vorlen_add_present_subdirectories()
# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in name order,
# so a new area (a DSP part, a tool, a benchmark) is built as soon as it exists.
function(vorlen_add_present_subdirectories)
    file(GLOB entries LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT entries)
    foreach(entry ${entries})
        if(EXISTS "${entry}/CMakeLists.txt")
            add_subdirectory("${entry}")
        endif()
    endforeach()
endfunction()
