# The layers of the program, lowest first, read by the build (CMakeLists.txt)
# and by the layer check (scripts/check_layers.cmake). Folders named in one
# entry form one layer and may use each other. A file may include headers of
# its own folder, of its layer and of the layers below it; never of a layer
# above. Logic (src/<folder>/*.cpp, *.h) includes no window header and no Qt
# header outside QtCore; windows live in src/<folder>/ui/. src/app (main())
# stands above every layer. The result grids sit beside the calculation: the
# calculation's own windows (the self-test grid, the summary's export) use
# their grid classes and writers. The project data window prints the input
# listing of the reports; the main window stands above every other folder.
#
# The windows of each folder form one library, qor_<folder>_ui, in the order
# of the folders in this list: a window may include the window headers of its
# own folder and of the folders before it, never of one after it, even within
# one layer.
set(QOR_LAYERS
  "platform"
  "core"
  "projectfiles"
  "checker"
  "calculation drawing grids"
  "reports"
  "projectdata"
  "pipedialogs"
  "tools"
  "mainwindow")

# Every layer folder, lowest first, each folder's layer number and the
# number of its window library.
set(QOR_FOLDERS "")
set(_rank 0)
set(_ui_rank 0)
foreach(_layer IN LISTS QOR_LAYERS)
  string(REPLACE " " ";" _members "${_layer}")
  foreach(_f IN LISTS _members)
    list(APPEND QOR_FOLDERS ${_f})
    set(QOR_LAYER_OF_${_f} ${_rank})
    set(QOR_WINDOWS_OF_${_f} ${_ui_rank})
    math(EXPR _ui_rank "${_ui_rank} + 1")
  endforeach()
  math(EXPR _rank "${_rank} + 1")
endforeach()
set(QOR_LAYER_OF_app ${_rank})
set(QOR_WINDOWS_OF_app ${_ui_rank})
