# Embeds text files (SQL steps, data tables) into a C++ source at build time, so an executable carries its own
# schema and tables and a changed file rebuilds only that source.
#
#   treplinor_embed_text_files(OUTPUT <generated.cpp> HEADER <include of EmbeddedFile> NAMESPACE <ns>
#                              FUNCTION <name> BASE_DIR <dir> FILES <file>...)
#
# The generated source defines `std::span<EmbeddedFile const> <ns>::<name>()`, one entry per file in the given
# order, named by its path relative to BASE_DIR. `EmbeddedFile` must be declared in HEADER as
# `struct EmbeddedFile { std::string_view name; std::string_view text; };`.
set(TREPLINOR_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedTextFilesWrite.cmake")

function(treplinor_embed_text_files)
  cmake_parse_arguments(EMBED "" "OUTPUT;HEADER;NAMESPACE;FUNCTION;BASE_DIR" "FILES" ${ARGN})
  set(absolute_files)
  foreach(file IN LISTS EMBED_FILES)
    get_filename_component(absolute "${file}" ABSOLUTE)
    list(APPEND absolute_files "${absolute}")
  endforeach()
  get_filename_component(base_dir "${EMBED_BASE_DIR}" ABSOLUTE)
  string(REPLACE ";" "|" file_arg "${absolute_files}")
  add_custom_command(
    OUTPUT "${EMBED_OUTPUT}"
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${EMBED_OUTPUT}" "-DHEADER=${EMBED_HEADER}" "-DNAMESPACE=${EMBED_NAMESPACE}"
            "-DFUNCTION=${EMBED_FUNCTION}" "-DBASE_DIR=${base_dir}" "-DFILES=${file_arg}" -P "${TREPLINOR_EMBED_SCRIPT}"
    DEPENDS ${absolute_files} "${TREPLINOR_EMBED_SCRIPT}"
    COMMENT "Embedding ${EMBED_FUNCTION}"
    VERBATIM)
endfunction()
