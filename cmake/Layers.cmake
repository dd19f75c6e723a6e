# The layers as the build declares them, for docs/architecture.md and the include check.
#
# Every engine and game library records one line (kind, name, what it holds, its DEPS, the
# engine libraries a game folder uses, the third-party targets) into <build>/layers.tsv;
# scripts/layers.py renders the document's tables from it (`make docs`) and the test
# `ArchitectureTablesMatchTheBuild` fails when the committed document says something else.
function(sliderun_record_layer kind name holds deps engine libs)
  if(holds STREQUAL "")
    message(FATAL_ERROR "the ${kind} library ${name} needs HOLDS \"what it holds\" for docs/architecture.md")
  endif()
  foreach(list deps engine libs)
    string(REPLACE ";" " " ${list} "${${list}}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SLIDERUN_LAYERS "${kind}\t${name}\t${holds}\t${deps}\t${engine}\t${libs}")
endfunction()

# Writes the recorded lines, once every library is declared.
function(sliderun_write_layers file)
  get_property(lines GLOBAL PROPERTY SLIDERUN_LAYERS)
  string(REPLACE ";" "\n" text "${lines}")
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}\n" @ONLY)
endfunction()
