# The suites that take longest under the sanitizers, with their seconds as
# measured on a loaded machine: ctest starts the costliest first, so that on
# two cores the short suites fill the time beside a long one instead of one
# long suite ending the run alone. A suite missing here starts after them;
# a stale figure only changes the order. The suites of a binary that run
# together go by its name and AllSuites (or OtherSuites).
set(ZIRI_SUITE_COSTS
  test_slv_shipped.Shipped 46
  test_program.Program 50
  test_slv_project.ProjectPictures 86
  test_program_walk.Walk 31
  test_program_walk.WalkOnADarkTheme 30
  test_slv_project.GrownProjects 42
  test_zuvo_wx_disk.InPlaceSave 52
  test_zuvo_wx_disk.WhereNoLockWorks 52
  test_slv_project.ProjectTexts 19
  test_program_walk.WalkByKeyboardOnADarkTheme 18
  test_program_walk.WalkByKeyboard 18
  test_fuzz.Projects0/FuzzRegressions 30
  test_fuzz.Projects1/FuzzRegressions 30
  test_fuzz.Projects2/FuzzRegressions 30
  test_rar_izoz_dialogs.AllSuites 32
  test_rar_izoz_startup.ManualUpdateCheck 22
  test_zuvo_gui_imaging_loaders.LoaderLimits 19
  test_graphics_model.TextPainting 19
  test_graphics_model.ZipCatalogue 17)

# Suites that run in a process of their own although they are short: after
# the other suites of their binary their windows at times stay below their
# owner on the display, where the window manager stacks them.
set(ZIRI_SUITES_ALONE
  test_slv_skin.StatusWindow)
