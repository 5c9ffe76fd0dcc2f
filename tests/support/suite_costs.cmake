# The suites that take longest under the sanitizers, with their seconds as
# measured on a loaded machine: ctest starts the costliest first, so that on
# two cores the short suites fill the time beside a long one instead of one
# long suite ending the run alone. A suite missing here starts after them;
# a stale figure only changes the order. The suites of a binary that run
# together go by its name and AllSuites (or OtherSuites).
set(ZIRI_SUITE_COSTS
  test_slv_project.GrownLargeDataDisc 140
  test_slv_project.ProjectPictures 86
  test_slv_mainwindow.HeavySteps 85
  test_program.Program 56
  test_rar_izoz_startup.OtherSuites 51
  test_slv_shipped.Shipped 50
  test_slv_project.GrownProjects 44
  test_program_walk.Walk 38
  test_rar_izoz_dialogs.AllSuites 36
  test_slv_project.OtherSuites 33
  test_fuzz.Projects0/FuzzRegressions 33
  test_slv_mainwindow.OtherSuites 31
  test_program_walk.WalkOnADarkTheme 30
  test_graphics_elements.OtherSuites 25
  test_zuvo_wx_disk.OtherSuites 22
  test_rar_izoz_windows.AllSuites 22
  test_rar_izoz_startup.ManualUpdateCheck 20
  test_program_walk.WalkByKeyboard 19
  test_program_walk.WalkByKeyboardOnADarkTheme 19
  test_fuzz.Projects2/FuzzRegressions 18
  test_fuzz.Projects1/FuzzRegressions 17
  test_zuvo_wx_system.AllSuites 17
  test_slv_project.TextCosts 16
  test_slv_project.ProjectTexts 15
  test_graphics_storage.ZipCatalogue 13
  test_zuvo_gui_imaging_loaders.LoaderLimits 8
  test_zuvo_wx_disk.InPlaceSave 7
  test_zuvo_wx_disk.WhereNoLockWorks 7
  test_graphics_elements.TextPainting 6)

# Suites that run in a process of their own although they are short: after
# the other suites of their binary their windows at times stay below their
# owner on the display, where the window manager stacks them.
set(ZIRI_SUITES_ALONE
  test_slv_skin.StatusWindow)
