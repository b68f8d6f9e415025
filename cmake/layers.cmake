# The layers of the program, lowest first, read by the build (CMakeLists.txt)
# and by the layer check (scripts/check_layers.cmake). Folders named in one
# entry form one layer and may use each other. A file may include headers of
# its own folder, of its layer and of the layers below it; never of a layer
# above. Logic (src/<folder>/*.cpp, *.h) includes no window header and no Qt
# header outside QtCore; windows live in src/<folder>/ui/. src/app (main())
# stands above every layer. The result grids sit beside the calculation: the
# calculation's own windows (the self-test grid, the summary's export) use
# their grid classes and writers.
set(QOR_LAYERS
  "platform"
  "core"
  "projectfiles"
  "checker"
  "calculation drawing grids"
  "mainwindow pipedialogs projectdata reports tools")

# Folders whose windows form the one desktop library (qor_desktop): they call
# each other both ways. The windows of the folders below them form one
# library per folder (qor_<folder>_ui).
set(QOR_DESKTOP_FOLDERS drawing mainwindow pipedialogs projectdata reports grids tools)

# Every layer folder, lowest first, and each folder's layer number.
set(QOR_FOLDERS "")
set(_rank 0)
foreach(_layer IN LISTS QOR_LAYERS)
  string(REPLACE " " ";" _members "${_layer}")
  foreach(_f IN LISTS _members)
    list(APPEND QOR_FOLDERS ${_f})
    set(QOR_LAYER_OF_${_f} ${_rank})
  endforeach()
  math(EXPR _rank "${_rank} + 1")
endforeach()
set(QOR_LAYER_OF_app ${_rank})
