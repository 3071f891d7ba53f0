#pragma once
// What the report printing works on: the engine, the program's printer, the open layout database
// and the shell's paper switch (paperManual), which stays as the shell set it for the
// duration of one print.

namespace db {
class Connection;
}
namespace printing {
class ProgramPrinter;
}

namespace report {

class ReportEngine;

struct ReportContext {
  ReportEngine& engine;
  printing::ProgramPrinter& printer;
  db::Connection& layouts;
  bool paperManual = false;
};

}  // namespace report
