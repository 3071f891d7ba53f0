/*
 * Reads condition text in two stages: tokenize cuts it into tokens, and Parser checks them by
 * recursive descent while building the condition. run calls list, list calls item, and item either
 * goes back into list for a parenthesis or reads a single term. These methods share the position
 * mAt and the output mOut, and each leaves mAt behind what it accepted. A false from one of them
 * refuses the whole text, so a half-filled mOut never gets out.
 */
#include "veltrane/query/ConditionParser.h"

namespace query {

namespace {

struct Token {
  enum Kind { Word, Operator, String, Number, Open, Close } kind;
  // For a String this is the content without its outer quotes and with doubled quotes reduced to
  // one; other kinds hold the characters as typed.
  QString text;
};

// Letters of any script count, so Chinese column names form words.
bool isWordChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

/// Splits the text into tokens; nothing when a character belongs to no token.
std::optional<std::vector<Token>> tokenize(const QString& text) {
  std::vector<Token> tokens;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const QChar c = text.at(i);
    if (c.isSpace()) {
      ++i;
    } else if (c == u'(' || c == u')') {
      tokens.push_back({c == u'(' ? Token::Open : Token::Close, QString(c)});
      ++i;
    } else if (c == u'<' || c == u'>' || c == u'=') {
      QString op(c);
      // Joins "<=", ">=" and "<>". "=>" stays two operators, which term refuses because no value
      // follows the first.
      if (i + 1 < n && c != u'=' && (text.at(i + 1) == u'=' || (c == u'<' && text.at(i + 1) == u'>')))
        op += text.at(i + 1);
      tokens.push_back({Token::Operator, op});
      i += op.size();
    } else if (c == u'\'') {
      QString value;
      ++i;
      for (;;) {
        if (i >= n) return std::nullopt;  // unterminated text
        if (text.at(i) == u'\'') {
          // A doubled quote stands for one quote inside the text: 'a''b' gives a'b.
          if (i + 1 < n && text.at(i + 1) == u'\'') {
            value += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text.at(i++);
      }
      tokens.push_back({Token::String, value});
    } else if (c.isDigit() || c == u'.' ||
               ((c == u'-' || c == u'+') && i + 1 < n && (text.at(i + 1).isDigit() || text.at(i + 1) == u'.'))) {
      // A sign belongs to the number only when a digit or point follows it. The scan is loose and
      // lets "1.2.3" through as one token; checkedTerm turns it down later.
      qsizetype j = i + 1;
      while (j < n && (text.at(j).isDigit() || text.at(j) == u'.')) ++j;
      if (j < n && isWordChar(text.at(j))) return std::nullopt;  // 12abc, 1e5
      tokens.push_back({Token::Number, text.mid(i, j - i)});
      i = j;
    } else if (isWordChar(c)) {
      qsizetype j = i;
      while (j < n && isWordChar(text.at(j))) ++j;
      tokens.push_back({Token::Word, text.mid(i, j - i)});
      i = j;
    } else {
      return std::nullopt;  // ; , - / * " [ and every other sign
    }
  }
  return tokens;
}

// Keywords have no token kind of their own; they are words recognised by their text, in any case.
bool isWord(const Token& token, const char* word) {
  return token.kind == Token::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

class Parser {
 public:
  // Stores references, so the tokens and columns must outlive the parser.
  Parser(const std::vector<Token>& tokens, const std::vector<db::ColumnInfo>& columns)
      : mTokens(tokens), mColumns(columns) {}

  std::optional<Condition> run() {
    if (mTokens.empty()) return Condition{};
    // All tokens must be used up: in "A = 1)" the list ends before the parenthesis, and the text
    // is refused.
    if (!list(0) || mAt != mTokens.size()) return std::nullopt;
    return mOut;
  }

 private:
  const Token* peek() const { return mAt < mTokens.size() ? &mTokens[mAt] : nullptr; }

  // Reads items joined by connectors and keeps them flat in reading order. It does not group "and"
  // before "or"; that precedence is left to the database that runs the text.
  bool list(int depth) {
    if (!item(depth)) return false;
    while (const Token* t = peek()) {
      if (isWord(*t, "and")) {
        mOut.push_back({ConditionPart::And, {}});
      } else if (isWord(*t, "or")) {
        mOut.push_back({ConditionPart::Or, {}});
      } else {
        break;
      }
      ++mAt;
      // A connector must be followed by an item, so "A = 1 and" fails here.
      if (!item(depth)) return false;
    }
    return true;
  }

  bool item(int depth) {
    const Token* t = peek();
    if (!t) return false;
    if (t->kind == Token::Open) {
      // Limits the recursion. The outermost parenthesis opens at depth 0, so 33 nested ones are
      // accepted and the 34th is refused.
      if (depth > 32) return false;
      ++mAt;
      mOut.push_back({ConditionPart::Open, {}});
      if (!list(depth + 1)) return false;
      const Token* close = peek();
      if (!close || close->kind != Token::Close) return false;
      ++mAt;
      mOut.push_back({ConditionPart::Close, {}});
      return true;
    }
    return term();
  }

  bool term() {
    const Token* field = peek();
    if (!field || field->kind != Token::Word || isWord(*field, "and") || isWord(*field, "or")) return false;
    ++mAt;
    const Token* op = peek();
    // Like reaches this point as a Word, unlike the sign operators.
    if (!op || !(op->kind == Token::Operator || isWord(*op, "like"))) return false;
    ++mAt;
    // The literal starts as Text, which is why the String branch sets only the value.
    ConditionTerm term{field->text, op->text, {}, ValueKind::Text};
    const Token* value = peek();
    if (!value) return false;
    ++mAt;
    if (value->kind == Token::String) {
      term.value = value->text;
    } else if (value->kind == Token::Number) {
      term.value = value->text;
      term.literal = ValueKind::Number;
    } else if (isWord(*value, "datevalue")) {
      // The word must be followed by exactly an opening parenthesis, one quoted text and a closing
      // parenthesis.
      const Token* open = peek();
      if (!open || open->kind != Token::Open) return false;
      ++mAt;
      const Token* date = peek();
      if (!date || date->kind != Token::String) return false;
      ++mAt;
      const Token* close = peek();
      if (!close || close->kind != Token::Close) return false;
      ++mAt;
      term.value = date->text;
      term.literal = ValueKind::Date;
    } else {
      return false;  // a name, a sub-select, a function call
    }
    const std::optional<ConditionTerm> checked = checkedTerm(term, mColumns);
    if (!checked) return false;
    // The corrected term is stored, with the table's spelling of the column, not the one that was
    // typed.
    mOut.push_back({ConditionPart::Term, *checked});
    return true;
  }

  const std::vector<Token>& mTokens;
  const std::vector<db::ColumnInfo>& mColumns;
  size_t mAt = 0;
  Condition mOut;
};

}  // namespace

std::optional<Condition> parseCondition(const QString& text, const std::vector<db::ColumnInfo>& columns) {
  const std::optional<std::vector<Token>> tokens = tokenize(text);
  if (!tokens) return std::nullopt;
  // tokens is a named local because the parser refers to it until run returns.
  return Parser(*tokens, columns).run();
}

}  // namespace query
