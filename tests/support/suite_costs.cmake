# The suites that take longest under the sanitizers, with their seconds as
# measured on a loaded machine: ctest starts the costliest first, so that on
# two cores the short suites fill the time beside a long one instead of one
# long suite ending the run alone. A suite missing here starts after them;
# a stale figure only changes the order.
set(ZIRI_SUITE_COSTS
  test_slv_project.GrownDataDisc 135
  test_slv_shipped.Shipped 46
  test_zuvo_wx_disk.SharedFile 86
  test_program.Program 50
  test_slv_project.ProjectPictures 110
  test_graphics_model.ZipCatalogue 74
  test_program_walk.Walk 31
  test_slv_theme.ShippedTrackTables 64
  test_program_walk.WalkOnADarkTheme 30
  test_slv_project.GrownProjects 60
  test_zuvo_wx_disk.InPlaceSave 52
  test_zuvo_wx_disk.WhereNoLockWorks 52
  test_slv_project.SavedPictures 40
  test_slv_print.TrackListPrint 45
  test_slv_project.ProjectTexts 25
  test_program_walk.WalkByKeyboardOnADarkTheme 18
  test_program_walk.WalkByKeyboard 18
  test_fuzz.Projects0/FuzzRegressions 30
  test_fuzz.Projects1/FuzzRegressions 30
  test_fuzz.Projects2/FuzzRegressions 30
  test_slv_theme.ShippedTrackTableWidths 26
  test_rar_izoz_manual.ManualChecks 26
  test_rar_izoz_checker.AnswerMemory 23
  test_rar_izoz_startup.ManualUpdateCheck 22
  test_slv_designer.EditorScreen 20
  test_zuvo_gui_imaging_loaders.LoaderLimits 19
  test_rar_izoz_windows.HTMLView 19
  test_graphics_model.TextPainting 19)
