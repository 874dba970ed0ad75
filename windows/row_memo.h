// A memo for texts that may come as one huge line (a capture of millions of
// counts): what the program puts in, and what is pasted, is shown in rows that
// fit the memo at its design width, so the text widget never lays out one huge
// line again at every keystroke and cursor blink. The text reads back joined,
// and so does what is copied, cut or dragged out of it: the rows are the
// memo's own business, never the clipboard's.
#pragma once

#include <QPlainTextEdit>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavik {

class RowMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Splits a text into rows of at most `row_chars` characters, and joins them back.
  using Split = std::string (*)(std::string_view text, std::size_t row_chars);
  using Join = std::string (*)(std::string_view rows);

  RowMemo(Split split, Join join, int design_width, QWidget* parent);

  // The text in rows, replacing what is shown, or added as a last line.
  void SetText(std::string_view text);
  void AppendText(std::string_view text);
  // The text as it was given (or typed), the rows joined back.
  [[nodiscard]] std::string Text() const;
  // The characters a row holds at the design width, where it never wraps (the
  // window never gets narrower).
  [[nodiscard]] std::size_t RowChars() const;

 protected:
  [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  Split split_;
  Join join_;
  int design_width_;
};

}  // namespace tavik
