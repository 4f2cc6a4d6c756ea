#include "platform/draw/CPaintDC.h"

#include <QImage>

CPaintDC::CPaintDC(QImage& target) {
    if (target.format() != QImage::Format_RGB32) {
        target = target.convertToFormat(QImage::Format_RGB32);
    }
    Begin(Kind::Paint, &target);
}
