# render-report: a saved printer stream as text here, as PDF and PNG through trafoc-render.
target_sources(trafoc_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/render_report.cpp)
