-- Source database: the tables of the customer's previous system that the
-- conversion reads. Create it with SQL dialect 3 and the default character
-- set WIN1252, then run this script.

CREATE TABLE CLIENTES (
    CODIGO            INTEGER NOT NULL,
    NOME              VARCHAR(80),
    NOME_FANTASIA     VARCHAR(60),
    ENDERECO          VARCHAR(80),
    BAIRRO            VARCHAR(40),
    CIDADE            VARCHAR(40),
    UF                VARCHAR(20),
    CEP               VARCHAR(12),
    TELEFONE          VARCHAR(25),
    CONTATO           VARCHAR(60),
    CNPJ_CPF          VARCHAR(20),
    DATA_CADASTRO     TIMESTAMP,
    DATA_NASCIMENTO   VARCHAR(12),
    COBRANC_ENDERECO  VARCHAR(80),
    COBRANC_BAIRRO    VARCHAR(40),
    COBRANC_CIDADE    VARCHAR(40),
    COBRANC_UF        VARCHAR(20),
    COBRANC_CEP       VARCHAR(12),
    LIMITE_CREDITO    NUMERIC(15,2),
    E_MAIL1           VARCHAR(100),
    SEXO              CHAR(1),
    ESTADO_CIVIL      VARCHAR(20),
    INSCR_IDENT       VARCHAR(20),
    CONSTRAINT PK_CLIENTES PRIMARY KEY (CODIGO)
);

CREATE TABLE FORNECEDORES (
    CODIGO         INTEGER NOT NULL,
    NOME           VARCHAR(80),
    NOME_FANTASIA  VARCHAR(60),
    ENDERECO       VARCHAR(80),
    BAIRRO         VARCHAR(40),
    CIDADE         VARCHAR(40),
    UF             VARCHAR(20),
    REPRESENTANTE  VARCHAR(60),
    CEP            VARCHAR(12),
    TELEFONE       VARCHAR(25),
    CNPJ           VARCHAR(20),
    INSCRICAO      VARCHAR(20),
    FAX            VARCHAR(25),
    E_MAIL1        VARCHAR(100),
    OBSERVACOES    BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_FORNECEDORES PRIMARY KEY (CODIGO)
);

CREATE TABLE GRUPO_PRODUTOS (
    CODIGO     VARCHAR(10) NOT NULL,
    DESCRICAO  VARCHAR(50),
    CONSTRAINT PK_GRUPO_PRODUTOS PRIMARY KEY (CODIGO)
);

-- GRUPO holds the group's description; FORNECEDOR a supplier reference
-- (a code or a name, depending on how the shop used it).
CREATE TABLE PRODUTOS (
    CODIGO             VARCHAR(14) NOT NULL,
    REFERENCIA         VARCHAR(30),
    DESCRICAO          VARCHAR(80),
    GRUPO              VARCHAR(40),
    PRECO_CUSTO        NUMERIC(15,4),
    PRECO_CUSTO_MEDIO  NUMERIC(15,4),
    PRECO_VENDA        NUMERIC(15,2),
    ESTOQUE_MINIMO     NUMERIC(15,3),
    UNIDADE            VARCHAR(10),
    MARCA              VARCHAR(40),
    INATIVO            CHAR(1),
    FORNECEDOR         VARCHAR(60),
    CONSTRAINT PK_PRODUTOS PRIMARY KEY (CODIGO)
);
