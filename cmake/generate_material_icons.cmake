# Turns the Material Icons font's glyph map (SCSS "name": codepoint lines) into a C++ table.
# Usage: cmake -DINPUT=_variables.scss -DOUTPUT=material_icon_table.h -P this file
file(STRINGS ${INPUT} lines REGEX "^[ \t]*\"[a-z0-9_]+\": [0-9a-f]+,?$")
set(body "")
set(count 0)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*\"([a-z0-9_]+)\": ([0-9a-f]+),?$" "    {\"\\1\", 0x\\2}," entry "${line}")
    string(APPEND body "${entry}\n")
    math(EXPR count "${count} + 1")
endforeach()
if(count LESS 100)
    message(FATAL_ERROR "No glyphs found in ${INPUT}")
endif()
file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT}; do not edit.\n#pragma once\n\nnamespace qorvin::material_icon_table {\n\nstruct Glyph {\n    const char *name;\n    char32_t codepoint;\n};\n\ninline constexpr Glyph kGlyphs[] = {\n${body}};\n\n} // namespace qorvin::material_icon_table\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
