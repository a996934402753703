# Read by ctest after the program's discovered tests. The settings list test keeps a core busy
# for about ten seconds: started in its turn it was the last test of a run, alone on one core
# while the other waited. A cost makes ctest start it first; ctest's own record of the costs
# replaces it after a run.
set_tests_properties("SettingListPage.EachCategoryOpensItsPageWithTheKeysAndBackReturns" PROPERTIES COST 1000)
