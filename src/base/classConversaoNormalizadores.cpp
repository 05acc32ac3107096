// Value normalisers of TConversao.
#include "classConversao.h"

QString TConversao::StrZero(const QString& Valor, int Qtd)
{
    return Valor.size() >= Qtd ? Valor : QString(Qtd - Valor.size(), u'0') + Valor;
}
