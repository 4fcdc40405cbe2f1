// "Exportar cobranças": the marked charges written by a layout of the user's.

#include "Principal.h"

#include "Dialogs.h"
#include "ExportacaoCobrancas.h"
#include "ExportarCobs.h"
#include "MarcacaoCobrancas.h"
#include "Errors.h"
#include "PrincipalUteis.h"
#include "Win1252.h"

#include <QDir>
#include <QSaveFile>

void TFormPrincipal::Exportarcobranas1Click()
{
    if (contarCobrancasMarcadas() == 0) {
        Dialogs::information(QStringLiteral("Nenhuma cobrança marcada."));
        return;
    }
    TFormExportarCobs dialogo(this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    layoutExportacao = dialogo.layout;
    arquivoExportacao = dialogo.arquivo;
    exportarCobrancas();
}

void TFormPrincipal::exportarCobrancas()
{
    if (!Principal::temAcesso(75)) {
        Dialogs::information(QStringLiteral("Acesso não permitido."));
        return;
    }
    contarCobrancasMarcadas();
    const QDate inicio = vencimentoInicialMarcadas, fim = vencimentoFinalMarcadas;
    const QList<_TDado> dados = MarcacaoCobrancas::marcadas(*modeloCobrancas, dadosCobrancas());

    Principal::progresso().definirTotal(dados.size());
    ExportacaoCobrancas::Exportacao exportacao(QDir(ExportacaoCobrancas::pastaLayouts()).filePath(layoutExportacao));
    exportacao.progresso = [](int n) {
        Principal::atualizarProgresso(n);
        Principal::desenharProgresso();
    };
    try {
        const QString texto = exportacao.exportar(dados, inicio, fim);
        // the whole file or none
        QSaveFile arquivo(arquivoExportacao);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Win1252::fromUnicode(texto)) < 0
            || !arquivo.commit())
            throw KxError(QStringLiteral("Não foi possível gravar o arquivo ")
                          + QDir::toNativeSeparators(arquivoExportacao) + QStringLiteral("."));
        Dialogs::information(QStringLiteral("Cobranças exportadas com sucesso."));
    } catch (const std::exception &erro) {
        Dialogs::error(QString::fromUtf8(erro.what()));
    }
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
}
