// The entry editor saves what it shows and keeps what it does not touch: the
// account an entry is on when another has the same description, and the day of a
// recurring template edited for all its future occurrences from a short month.

#include "CampoData.h"
#include "LinhaGuardada.h"
#include "support/JanelasCaixaFixture.h"

#include <QPushButton>

namespace {

class EditorLancamentoGuarda : public EditorLancamentoTest
{
protected:
    // The editor on a stored entry as the cash book opens it from a row dated `dia`.
    TFormCadDespesas *editar(int id, const QDate &dia)
    {
        delete FormCadDespesas;
        FormCadDespesas = new TFormCadDespesas(nullptr, &usuario, 1);
        FormCadDespesas->editando = true;
        FormCadDespesas->dataOcorrencia = dia;
        EXPECT_TRUE(FormCadDespesas->abrir(QString::number(id)));
        FormCadDespesas->show();
        return FormCadDespesas;
    }

    static QMap<QString, QString> guardada(int id)
    {
        return LinhaGuardada::ler(
            QStringLiteral("SELECT * FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = %1").arg(id));
    }

    // Saves after a new history; every other column of the row as before but those
    // the save sets (an ordinary entry is marked 0 as no template, a mark the listings
    // read as they read none).
    void salvarSoOHistorico(TFormCadDespesas *e, int id, const QStringList &marcadas = {})
    {
        const auto antes = guardada(id);
        e->EdHistorico->setText(QStringLiteral("Outro histórico"));
        e->btSalvar->click();
        ASSERT_EQ(e->result(), QDialog::Accepted) << ScriptedDialogs::current().lastText().toStdString();
        const auto depois = guardada(id);
        EXPECT_EQ(depois.value(QStringLiteral("ST_HISTORICO_MOV")), QStringLiteral("Outro histórico"));
        EXPECT_EQ(LinhaGuardada::diferencas(antes, depois, QStringList{QStringLiteral("ST_HISTORICO_MOV")} + marcadas),
                  QStringList());
    }
};

} // namespace

// Of two accounts named alike, the entry stays on its own.
TEST_F(EditorLancamentoGuarda, UmLancamentoFicaNaSuaContaEntreDuasDeMesmaDescricao)
{
    const int outroCaixa = contaNomeada(QStringLiteral("Caixa"), QStringLiteral("0"));
    const int id = lancamento(outroCaixa, {{QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("20/03/2024")},
                                           {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Luz")},
                                           {QStringLiteral("ST_DOCUMENTO_MOV"), QStringLiteral("NF 12")},
                                           {QStringLiteral("ID_FAVORECIDO_FAV"), QStringLiteral("7")}});
    TFormCadDespesas *e = editar(id, QDate(2024, 3, 20));
    EXPECT_EQ(e->CbContaBanco->currentData().toString(), QString::number(outroCaixa));
    salvarSoOHistorico(e, id, {QStringLiteral("FL_VIRTUAL_MOV")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(FL_VIRTUAL_MOV, 0) FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = %1")
                        .arg(id)),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_CONTA_CB FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = %1").arg(id)),
              QString::number(outroCaixa));
}

// A template due on the 31st edited for all its future occurrences from the
// occurrence of any month keeps its day: the next months still fall on the 31st.
TEST_F(EditorLancamentoGuarda, UmModeloEditadoDeQualquerOcorrenciaGuardaOSeuDia)
{
    const int modelo = lancamento(a, {{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                                      {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                                      {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("31/01/2024")},
                                      {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("31/01/2024")},
                                      {QStringLiteral("DT_PERIODICIDADEFIM_MOV"), QStringLiteral("31/12/2024")},
                                      {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Aluguel mensal")},
                                      {QStringLiteral("ID_FAVORECIDO_FAV"), QStringLiteral("7")}});
    for (const QDate &dia : {QDate(2024, 2, 29), QDate(2024, 4, 30), QDate(2024, 5, 31)}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(Dialogs::Yes);
        TFormCadDespesas *e = editar(modelo, dia);
        EXPECT_EQ(e->EdVencimento->data(), dia);
        salvarSoOHistorico(e, modelo);
        banco.exec(QStringLiteral("UPDATE CONTABANCO_MOV SET ST_HISTORICO_MOV='Aluguel mensal' "
                                  "WHERE ID_CONTABANCO_MOV = %1")
                       .arg(modelo));
    }
    // the clerk who moves the date moves the day
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    TFormCadDespesas *e = editar(modelo, QDate(2024, 4, 30));
    e->EdVencimento->setData(QDate(2024, 4, 10));
    e->btSalvar->click();
    ASSERT_EQ(e->result(), QDialog::Accepted) << ScriptedDialogs::current().lastText().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_VENCIMENTO_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = %1")
                        .arg(modelo)),
              QStringLiteral("10/04/2024"));
}
