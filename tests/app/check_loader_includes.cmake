# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a window folder includes the loader (src/app): the windows say what
# the user asked for with signals, and only the loader knows the windows. An
# include of the loader would bring back the circle between the folders.
#
#   cmake -DROOT=<source tree> -P check_loader_includes.cmake
if(NOT ROOT)
    message(FATAL_ERROR "ROOT is not set")
endif()
set(folders src/taking src/authoring src/results)
set(checked 0)
set(offences)
foreach(folder ${folders})
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${ROOT}/${folder}/*")
    foreach(file ${files})
        math(EXPR checked "${checked} + 1")
        # "app/..." from the source root, "../app/...", or Forms.h by any path.
        file(STRINGS "${file}" hits
             REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]*/)?(app/[^\">]*|Forms\\.h)[\">]")
        foreach(hit ${hits})
            file(RELATIVE_PATH shown "${ROOT}" "${file}")
            string(STRIP "${hit}" hit)
            list(APPEND offences "${shown}: ${hit}")
        endforeach()
    endforeach()
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "no files under ${folders} in ${ROOT}")
endif()
if(offences)
    list(JOIN offences "\n  " listed)
    message(FATAL_ERROR "a window includes the loader:\n  ${listed}")
endif()
message(STATUS "${checked} files of the windows include nothing of src/app")
