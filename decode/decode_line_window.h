// The Decode Line window, where one captured pulse train is analysed.
#pragma once

#include <QWidget>

namespace tavik {

class TForm3 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);
};

inline TForm3* Form3 = nullptr;

}  // namespace tavik
