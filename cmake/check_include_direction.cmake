# Keeps the include arrows of the app library running one way: the shared building blocks, the
# platform layer, the job engine, the store and the file utilities under both include only what
# lies below them, never a screen, a feature or the frame. Run with -DAPP_DIR=<app folder> -DSTAMP=<file written on success>.
#
# Each rule: a folder, then what its files may include (folders, and top-level headers by name).
cmake_minimum_required(VERSION 3.25)

set(QORVIN_INCLUDE_RULES
    "components|components core store cards utils l10n app_logger.h theme.h material_icons.h"
    "platform|platform core utils cards app_logger.h"
    "jobs|jobs core store provenance files cards platform utils config l10n app_logger.h"
    "store|store provenance files core cards utils l10n app_logger.h"
    "provenance|provenance files cards core"
    "files|files core"
    "cards|cards core"
    "console|console utils")

set(violations "")
foreach(rule IN LISTS QORVIN_INCLUDE_RULES)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 allowed_text)
    string(REPLACE " " ";" allowed "${allowed_text}")
    file(GLOB_RECURSE sources "${APP_DIR}/${folder}/*.h" "${APP_DIR}/${folder}/*.cpp"
        "${APP_DIR}/${folder}/*.mm")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${line}")
            string(REGEX MATCH "^[^/]+" first "${target}")
            if(NOT first IN_LIST allowed)
                file(RELATIVE_PATH rel "${APP_DIR}" "${source}")
                string(APPEND violations "\n  ${rel} includes \"${target}\" (${folder}/ may include: ${allowed_text})")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes against the app's layering:${violations}")
endif()
file(TOUCH "${STAMP}")
