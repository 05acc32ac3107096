# The command line, one file per job: help text, arguments, password input,
# the run and its summary, the undoing of a run.
add_library(conversor_cli STATIC
    Cli.cpp Cli.h
    CliArguments.cpp CliArguments.h
    CliConversion.cpp CliConversion.h
    CliHelp.cpp CliHelp.h
    CliOutput.cpp CliOutput.h
    CliUndo.cpp CliUndo.h
    PasswordInput.cpp PasswordInput.h
    TerminalUi.cpp TerminalUi.h
)
target_link_libraries(conversor_cli PUBLIC conversor_shell)
conversor_warnings(conversor_cli)
