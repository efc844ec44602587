#pragma once
// The QR symbol of a text (libqrencode), as a matrix of modules for painting.
#include <QString>
#include <memory>

#include "report/Strana.h"

namespace report {

// The text in UTF-8; uroven 0–3 is the error correction L, M, Q, H. Throws ChybaSestavy
// (naming the object) for a text too long for any symbol. An empty text gives an empty
// matrix (size 0), drawn as nothing.
std::shared_ptr<const MaticeQr> zakodujQr(const QString& text, int uroven,
                                          const QString& jmenoObjektu);

}  // namespace report
