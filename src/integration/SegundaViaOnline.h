#pragma once

// The second copy on the web: the company's open charges are written into a data
// file (one line for the company, one per charge, items closed by "||"), the file is
// gzipped, posted to the online slip service and the service is asked to read it.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
struct _TDado;

namespace SegundaViaOnline {

inline const QString PerguntaReenvio = QStringLiteral("Deseja tentar enviar o arquivo novamente?");
inline const QString RespostaInesperada =
    QStringLiteral("O servidor on-line não confirmou o recebimento do arquivo.");
inline const QString NaoConcluida =
    QStringLiteral("A sincronização de boletos não foi concluída. Nenhum boleto foi publicado para 2. via.");

// Writes "$" + nome + "$.xml" in the program folder for the company; answers the
// number of charge lines and hands back the file's name. A slip whose bank has not
// given its number yet is left out (TCobranca::semNumeroDoBanco), its line for the
// clerk added to semNumeroDoBanco.
int gerarArquivoSegundaVia(const QString &idEmpresa, const QString &nome, QString &arquivo,
                           QStringList *semNumeroDoBanco = nullptr);
// What the clerk is told of those slips; empty when there are none.
QString avisoSemNumeroDoBanco(const QStringList &semNumeroDoBanco);
// gzip of the file beside it (".gz" appended, an older one replaced); empty on failure.
QString compactarArquivo(const QString &arquivo);

struct Publicacao
{
    int boletos = 0;      // the charges sent; 0 when the upload failed
    bool enviado = false; // the service took the file
    QStringList semNumeroDoBanco; // the slips left out, waiting for their bank's number
};
// The whole upload for the main window's selected company.
Publicacao publicarSegundaVia(QWidget *dono = nullptr);

// The second-copy web link of a listed charge.
void linkSegundaViaCobranca(const _TDado &dado, QString &link);
// The charge's second copy opened in the browser, read as stored: a slip whose
// bank has not given its number yet is not offered, and the clerk is told why.
// False when nothing was opened.
bool abrirSegundaVia(const _TDado &dado);

// "Sincronização de boletos" (and its "completa"): privacy, right 19, the upload
// with the main window's controls off, and its outcome.
void Sincronizacaodeboletos(QWidget *dono = nullptr);
// "Acesso administrativo pela internet": abrirConfiguracoes opens the settings
// window so the user can type the company's web password.
void AcessoAdministrativo(const std::function<void()> &abrirConfiguracoes, QWidget *dono = nullptr);

} // namespace SegundaViaOnline
