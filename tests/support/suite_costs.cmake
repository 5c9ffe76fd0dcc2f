# The suites that take longest under the sanitizers, with their seconds as
# measured on a loaded machine: ctest starts the costliest first, so that on
# two cores the short suites fill the time beside a long one instead of one
# long suite ending the run alone. A suite missing here starts after them;
# a stale figure only changes the order. The suites of a binary that run
# together go by its name and AllSuites (or OtherSuites).
set(ZIRI_SUITE_COSTS
  test_slv_project.GrownDataDisc 135
  test_slv_shipped.Shipped 92
  test_zuvo_wx_disk.SharedFile 86
  test_program.Program 74
  test_slv_project.ProjectPictures 110
  test_graphics_model.ZipCatalogue 74
  test_program_walk.Walk 66
  test_slv_theme.ShippedTrackTables 64
  test_program_walk.WalkOnADarkTheme 64
  test_slv_project.GrownProjects 60
  test_zuvo_wx_disk.InPlaceSave 52
  test_zuvo_wx_disk.WhereNoLockWorks 52
  test_slv_project.SavedPictures 40
  test_slv_print.TrackListPrint 45
  test_slv_project.ProjectTexts 25
  test_rar_izoz_startup.InstalledProgram 33
  test_program_walk.WalkByKeyboardOnADarkTheme 32
  test_program_walk.WalkByKeyboard 31
  test_fuzz.Projects0/FuzzRegressions 30
  test_fuzz.Projects1/FuzzRegressions 30
  test_fuzz.Projects2/FuzzRegressions 30
  test_slv_theme.ShippedTrackTableWidths 26
  test_rar_izoz_dialogs.AllSuites 32
  test_rar_izoz_checker.AnswerMemory 23
  test_rar_izoz_startup.StartAllChecks 22
  test_rar_izoz_startup.ManualUpdateCheck 22
  test_zuvo_gui_imaging_loaders.LoaderLimits 19
  test_graphics_model.TextPainting 19)

# Suites that run in a process of their own although they are short: after
# the other suites of their binary their windows at times stay below their
# owner on the display, where the window manager stacks them.
set(ZIRI_SUITES_ALONE
  test_slv_skin.StatusWindow)
