# command-line tests: the real executable on generated sample files
conversor_test(cli_tests
    CliTest.cpp
    LocaleEndToEndTest.cpp
    ManualPageTest.cpp
    ReportPageTest.cpp
)
target_link_libraries(cli_tests PRIVATE conversor_cli conversor_sample conversor_manual_page)
add_dependencies(cli_tests conversor)
target_compile_definitions(cli_tests PRIVATE CONVERSOR_EXE="$<TARGET_FILE:conversor>"
    CONVERSOR_VERSION="${PROJECT_VERSION}")
