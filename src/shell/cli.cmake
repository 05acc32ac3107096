add_library(conversor_cli STATIC
    Cli.cpp Cli.h
    TerminalUi.cpp TerminalUi.h
)
target_link_libraries(conversor_cli PUBLIC conversor_shell)
conversor_warnings(conversor_cli)
