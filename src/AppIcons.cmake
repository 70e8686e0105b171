# Writes a C++ source that holds the application's PNG icons as byte arrays
# (core/AppIcons.h). Run at configure time; the icons rarely change.
function(treplinor_write_app_icons output)
  set(arrays "")
  set(entries "")
  set(index 0)
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 size)
    list(GET pair 1 file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "unsigned char const ICON_${index}[] = { ${bytes} };\n")
    string(APPEND entries "    AppIcon { ${size}, ICON_${index} },\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(CONFIGURE OUTPUT "${output}" CONTENT "// Generated from icons/ at configure time.
#include \"core/AppIcons.h\"

namespace Treplinor {

namespace {

${arrays}
AppIcon const ICONS[] = {
${entries}};

}

std::span<AppIcon const> app_icons() { return ICONS; }

}
" @ONLY)
endfunction()
