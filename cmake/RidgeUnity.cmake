# Unity builds: every target compiles its sources in batches of RIDGE_UNITY_BATCH files, each batch one
# translation unit. Names local to a file (anonymous namespaces, statics, macros) then share a unit with
# their neighbours; a file that cannot share yet is listed here and compiled alone. Rename the clash and
# drop the line rather than adding to the list.
#
# Batches follow the order of each folder's sources, so adding a file changes its neighbours: build once
# with -DRIDGE_UNITY_BATCH=0 (each target one unit) to see every clash a folder could meet.

set(ridge_unity_alone
  # With all of Console_Z's sources in one batch, clang sees that Console_Z::interpreter is never used
  # (-Wunused-private-field).
  engine/kernel/Console_Z_Words.cpp
)

# Applies the list above: called at the end of the top-level CMakeLists, when every folder is known.
# Folders that this tree leaves out (the benchmarks, the tests) are skipped.
function(ridge_unity_known_folders folder out)
  set(known ${${out}} ${folder})
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    ridge_unity_known_folders(${subfolder} known)
  endforeach()
  set(${out} ${known} PARENT_SCOPE)
endfunction()

function(ridge_unity_apply_exceptions)
  set(known)
  ridge_unity_known_folders(${PROJECT_SOURCE_DIR} known)
  foreach(file IN LISTS ridge_unity_alone)
    get_filename_component(folder ${PROJECT_SOURCE_DIR}/${file} DIRECTORY)
    if(folder IN_LIST known AND EXISTS ${PROJECT_SOURCE_DIR}/${file})
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${folder}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
